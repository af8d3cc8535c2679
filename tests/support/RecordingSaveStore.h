#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "support/ForwardingSaveStore.h"

namespace kktest {

// Sits in front of the running engine's save store for as long as it lives and writes down
// every save and delete, in order, passing everything through. For tests that check what is
// written and how often:
//     kktest::RecordingSaveStore saves;
//     app->pause(true);
//     EXPECT_EQ(saves.count("playedLevelCount"), 1u);
class RecordingSaveStore : public ForwardingSaveStore {
  public:
    struct Write {
        std::string key;
        std::string kind;  // "int", "float", "bool", "string", "record", "deleteKey", "deleteFile"
        nlohmann::json value;
        int transaction;  // number of the transaction it was part of (from 1); 0 for none
    };

    RecordingSaveStore() : ForwardingSaveStore(*platform::services().saveStore) {
        platform::services().saveStore = this;
    }
    ~RecordingSaveStore() override {
        if (platform::services().saveStore == this) platform::services().saveStore = &inner();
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
    // Outermost transactions begun so far.
    int transactions() const { return transactions_; }

  protected:
    void writing(std::string_view key, const char* kind, const nlohmann::json& value) override {
        writes_.push_back(
            Write{std::string(key), kind, value, inTransaction() ? transactions_ : 0});
    }
    void began(bool outermost) override { transactions_ += outermost; }

  private:
    std::vector<Write> writes_;
    int transactions_ = 0;
};

}  // namespace kktest
