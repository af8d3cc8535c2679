#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/SaveStore.h"

namespace kktest {

// A save store in front of another that passes every call on, and lets the store built on it
// hear each write and each transaction around the call: a write is heard before it is passed
// on (wrote() once it returned), a transaction's end before and after its commit.
class ForwardingSaveStore : public platform::SaveStore {
  public:
    explicit ForwardingSaveStore(platform::SaveStore& inner) : inner_(&inner) {}

    void saveInt(std::string_view key, int value) override {
        forward(key, "int", value, [&] { inner_->saveInt(key, value); });
    }
    void saveFloat(std::string_view key, float value) override {
        forward(key, "float", value, [&] { inner_->saveFloat(key, value); });
    }
    void saveBool(std::string_view key, bool value) override {
        forward(key, "bool", value, [&] { inner_->saveBool(key, value); });
    }
    void saveString(std::string_view key, std::string_view value) override {
        forward(key, "string", std::string(value), [&] { inner_->saveString(key, value); });
    }
    void saveRecord(std::string_view key, const nlohmann::json& value) override {
        forward(key, "record", value, [&] { inner_->saveRecord(key, value); });
    }
    void saveRecordText(std::string_view key, std::string_view text) override {
        forward(key, "record", nlohmann::json::parse(text),
                [&] { inner_->saveRecordText(key, text); });
    }
    void deleteKey(std::string_view key) override {
        forward(key, "deleteKey", nullptr, [&] { inner_->deleteKey(key); });
    }
    void deleteFile() override {
        forward("", "deleteFile", nullptr, [&] { inner_->deleteFile(); });
    }

    int loadInt(std::string_view key, int d) override { return inner_->loadInt(key, d); }
    std::optional<int> loadReadableInt(std::string_view key) override {
        return inner_->loadReadableInt(key);
    }
    float loadFloat(std::string_view key, float d) override { return inner_->loadFloat(key, d); }
    bool loadBool(std::string_view key, bool d) override { return inner_->loadBool(key, d); }
    std::string loadString(std::string_view key, std::string_view d) override {
        return inner_->loadString(key, d);
    }
    std::optional<nlohmann::json> loadRecord(std::string_view key) override {
        return inner_->loadRecord(key);
    }
    bool keyExists(std::string_view key) override { return inner_->keyExists(key); }
    void holdWritesUntilRestart() override { inner_->holdWritesUntilRestart(); }
    bool writesHeld() const override { return inner_->writesHeld(); }

    void beginTransaction() override {
        began(depth_++ == 0);
        inner_->beginTransaction();
    }
    void commitTransaction() override {
        const bool outermost = depth_ == 1;
        if (depth_ > 0) --depth_;
        committing(outermost);
        inner_->commitTransaction();
        committed(outermost);
    }

  protected:
    // kind: "int", "float", "bool", "string", "record", "deleteKey", "deleteFile"
    virtual void writing(std::string_view /*key*/, const char* /*kind*/,
                         const nlohmann::json& /*value*/) {}
    virtual void wrote() {}
    virtual void began(bool /*outermost*/) {}
    virtual void committing(bool /*outermost*/) {}
    virtual void committed(bool /*outermost*/) {}
    // Inside a transaction now.
    bool inTransaction() const { return depth_ > 0; }
    platform::SaveStore& inner() const { return *inner_; }

  private:
    template <class Do>
    void forward(std::string_view key, const char* kind, const nlohmann::json& value, Do&& act) {
        writing(key, kind, value);
        act();
        wrote();
    }

    platform::SaveStore* inner_;
    int depth_ = 0;
};

}  // namespace kktest
