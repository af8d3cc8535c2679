#pragma once

#include <atomic>

// SIGINT (Ctrl-C), SIGTERM and SIGHUP (a closed terminal, a logout) end a run the way closing
// the app does: the game saves what it has loaded. main installs the handlers before anything
// else, so a signal in the first milliseconds of start-up is heard too; a run checks the flag
// at every step of the start-up and every frame.
class StopSignals {
  public:
    // Installs the handlers for the guard's lifetime. A guard made while another one is alive
    // changes nothing (the outer one, main's, owns them and their flag).
    class Guard {
      public:
        Guard();
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

      private:
        bool owner_ = false;
    };

    static const std::atomic<bool>& flag();
    static bool requested() { return flag().load(); }
    // The signal that set the flag (0 while none did).
    static int lastSignal();
};
