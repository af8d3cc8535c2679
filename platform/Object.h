#pragma once

namespace platform {

// Common base of everything the scene owns (scene objects and components), so a handle
// can tell that the thing it points at has been torn down at the end of a frame.
class Object {
  public:
    virtual ~Object() = default;

    // True once the end-of-frame teardown has run for this object; handles read it as absent.
    bool isDestroyed() const { return destroyed_; }
    // True between a destroy request and the end of the frame that performs it.
    bool isDestroyPending() const { return destroyPending_; }

  protected:
    Object() = default;
    Object(const Object&) {}  // a copy is a new, live object
    Object& operator=(const Object&) { return *this; }

  private:
    friend class ObjectAccess;
    bool destroyed_ = false;
    bool destroyPending_ = false;
};

// Lets the engine flip the teardown flags without exposing setters to game code.
class ObjectAccess {
  public:
    static void markDestroyPending(Object& o) { o.destroyPending_ = true; }
    static void markDestroyed(Object& o) { o.destroyed_ = true; }
};

}  // namespace platform
