// The session bus's address before the window opens: where no bus exists and the environment
// names none, the game names the user's bus place (a connection there fails at once), so the
// bus library never forks a launcher while the game's threads run.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "frontend/window/SessionBus.h"
#include "support/TempDir.h"

namespace {

// A listening socket at `path`, as a running bus has.
class BusSocket {
  public:
    // Binding alone creates the socket file at the path, so no listen call is made. A failed step
    // shows only through bound(), which the test must check.
    explicit BusSocket(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un at{};
        at.sun_family = AF_UNIX;
        // One byte fewer than the array holds is copied, so the last byte keeps the zero from at{}
        // and the path always ends.
        path.copy(at.sun_path, sizeof at.sun_path - 1);
        bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
    }
    // Closing the descriptor does not delete the socket file; that stays in its folder.
    ~BusSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would hold the same descriptor and close it a second time.
    BusSocket(const BusSocket&) = delete;
    BusSocket& operator=(const BusSocket&) = delete;
    bool bound() const { return bound_; }

  private:
    int fd_;
    bool bound_ = false;
};

// Each row hands addressToSet an environment address, a runtime folder and a user id. An expected
// nullopt means that nothing is to be set.
TEST(SessionBus, NamesTheUsersBusPlaceOnlyWhereTheLibraryWouldLaunchOne) {
    kktest::TempDir dir;
    const std::string withBus = (dir / "with-bus").string();
    const std::string withFile = (dir / "with-file").string();
    const std::string empty = (dir / "empty").string();
    const std::string odd = (dir / "odd dir,=;%").string();
    kktest::writeFile(dir / "with-file" / "bus", "not a socket");
    kktest::writeFile(dir / "empty" / ".keep", "");
    kktest::writeFile(dir / "odd dir,=;%" / ".keep", "");
    // The folder has to exist before the socket is made, because bind does not create parent
    // folders.
    std::filesystem::create_directories(withBus);
    BusSocket socket(withBus + "/bus");
    ASSERT_TRUE(socket.bound());
    // The socket file just made belongs to the user running the test, so uid + 1 below stands for
    // somebody else.
    const unsigned uid = ::getuid();

    struct Case {
        const char* what;
        const char* address;
        std::string runtimeDir;
        // A std::string cannot hold null, so this flag tells an unset runtime folder from one that
        // is set but empty.
        bool runtimeGiven;
        unsigned uid;
        std::optional<std::string> expected;
    };
    // In the last row the space becomes %20, the comma %2c, the equals sign %3d, the semicolon %3b
    // and the percent sign %25, with lower-case hex digits. The slashes stay as they are.
    const Case cases[] = {
        {"an address in the environment is kept", "unix:path=/elsewhere", empty, true, uid,
         std::nullopt},
        {"even an empty one: the library launches nothing for it", "", empty, true, uid,
         std::nullopt},
        {"the library finds the user's bus in the runtime folder", nullptr, withBus, true, uid,
         std::nullopt},
        {"no bus in the runtime folder", nullptr, empty, true, uid, "unix:path=" + empty + "/bus"},
        {"a file that is no socket is no bus", nullptr, withFile, true, uid,
         "unix:path=" + withFile + "/bus"},
        {"a bus of another user is not the user's", nullptr, withBus, true, uid + 1,
         "unix:path=" + withBus + "/bus"},
        {"no runtime folder: the system's place for the user's", nullptr, "", false, 4321,
         std::string("unix:path=/run/user/4321/bus")},
        {"an empty runtime folder is none", nullptr, "", true, 4321,
         std::string("unix:path=/run/user/4321/bus")},
        {"bytes outside the address's plain set are escaped", nullptr, odd, true, uid,
         "unix:path=" + (dir.path() / "odd%20dir%2c%3d%3b%25").string() + "/bus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SessionBus::addressToSet(c.address,
                                           c.runtimeGiven ? c.runtimeDir.c_str() : nullptr, c.uid),
                  c.expected);
    }
}

}  // namespace
