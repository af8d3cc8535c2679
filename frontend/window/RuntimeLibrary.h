#pragma once

#include <initializer_list>
#include <string>

// A library the window loads when it first needs it rather than with the program (the mixer,
// the font renderer), kept out of the global symbol scope, and the functions it binds from it.
class RuntimeLibrary {
  public:
    // Opens the first of `names` that loads; nullptr with `problem` saying which package to
    // install when none does.
    static void* open(std::initializer_list<const char*> names, const std::string& what,
                      const std::string& package, std::string& problem);

    // Binds `name` from `library` into `out`; a missing function is added to `missing`.
    template <class F>
    static void bind(void* library, const char* name, F& out, std::string& missing) {
        out = reinterpret_cast<F>(lookup(library, name));
        if (!out) missing += std::string(missing.empty() ? "" : ", ") + name;
    }

  private:
    static void* lookup(void* library, const char* name);
};
