#pragma once

namespace KestrunePackages::CameraTransition {

// Standard: one real camera tweened between camera set-ups. Virtual: a camera brain shows the
// active virtual camera and blends between them.
enum class CameraMode : int { Standard = 0, Virtual = 1 };

}  // namespace KestrunePackages::CameraTransition
