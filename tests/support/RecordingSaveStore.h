#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "platform/SaveStore.h"

namespace kktest {

// Sits in front of the running engine's save store for as long as it lives and writes down
// every save and delete, in order, passing everything through. For tests that check what is
// written and how often:
//     kktest::RecordingSaveStore saves;
//     app->pause(true);
//     EXPECT_EQ(saves.count("playedLevelCount"), 1u);
class RecordingSaveStore : public platform::SaveStore {
  public:
    struct Write {
        std::string key;
        std::string kind;  // "int", "float", "bool", "string", "record", "deleteKey", "deleteFile"
        nlohmann::json value;
        int transaction;  // number of the transaction it was part of (from 1); 0 for none
    };

    RecordingSaveStore() : inner_(platform::services().saveStore) {
        platform::services().saveStore = this;
    }
    ~RecordingSaveStore() override {
        if (platform::services().saveStore == this) platform::services().saveStore = inner_;
    }
    RecordingSaveStore(const RecordingSaveStore&) = delete;
    RecordingSaveStore& operator=(const RecordingSaveStore&) = delete;

    const std::vector<Write>& writes() const { return writes_; }
    std::size_t count(std::string_view key) const {
        std::size_t n = 0;
        for (const Write& w : writes_) n += w.key == key;
        return n;
    }
    void clear() { writes_.clear(); }

    void saveInt(std::string_view key, int value) override {
        record(key, "int", value);
        inner_->saveInt(key, value);
    }
    void saveFloat(std::string_view key, float value) override {
        record(key, "float", value);
        inner_->saveFloat(key, value);
    }
    void saveBool(std::string_view key, bool value) override {
        record(key, "bool", value);
        inner_->saveBool(key, value);
    }
    void saveString(std::string_view key, std::string_view value) override {
        record(key, "string", std::string(value));
        inner_->saveString(key, value);
    }
    void saveRecord(std::string_view key, const nlohmann::json& value) override {
        record(key, "record", value);
        inner_->saveRecord(key, value);
    }

    int loadInt(std::string_view key, int d) override { return inner_->loadInt(key, d); }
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
    void deleteKey(std::string_view key) override {
        record(key, "deleteKey", nullptr);
        inner_->deleteKey(key);
    }
    void deleteFile() override {
        record("", "deleteFile", nullptr);
        inner_->deleteFile();
    }
    void beginTransaction() override {
        if (depth_++ == 0) ++transactions_;
        inner_->beginTransaction();
    }
    void commitTransaction() override {
        if (depth_ > 0) --depth_;
        inner_->commitTransaction();
    }
    // Outermost transactions begun so far.
    int transactions() const { return transactions_; }

  private:
    void record(std::string_view key, const char* kind, nlohmann::json value) {
        writes_.push_back(
            Write{std::string(key), kind, std::move(value), depth_ > 0 ? transactions_ : 0});
    }

    platform::SaveStore* inner_;
    std::vector<Write> writes_;
    int depth_ = 0;
    int transactions_ = 0;
};

}  // namespace kktest
