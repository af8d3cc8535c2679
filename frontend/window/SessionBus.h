#pragma once

#include <optional>
#include <string>

// The desktop's session bus, which SDL joins when it starts (for the screensaver and input
// methods). With no bus address in the environment and no bus in the user's runtime folder, the
// system's bus library forks to launch one on that first connection, even where no launcher is
// installed. Whatever thread opens the window would fork while the game's other threads run, and
// a child forked while another thread holds a lock (the allocator's, the loader's) can wait for
// it for ever. So the game settles the address while it still has one thread: where there is no
// bus it names the place the user's bus would be, and a connection there fails at once.
class SessionBus {
  public:
    // Sets the address when the bus library would otherwise launch a bus. It changes the
    // environment: call it before any thread starts.
    static void settleAddress();
    // The address to set, given the environment's address, runtime folder and user; nothing when
    // the environment names one or the bus library finds the user's bus by itself.
    static std::optional<std::string> addressToSet(const char* address, const char* runtimeDir,
                                                   unsigned uid);
};
