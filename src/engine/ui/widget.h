#pragma once

#include <osg/Vec4>
#include <string>

#include "engine/platform/pointer_target.h"
#include "engine/platform/services.h"

namespace engine {

// A held button or page click starts repeating after this hold, then acts once a frame.
inline constexpr double HOLD_REPEAT_DELAY = 0.3;

// An active element of a 2D layer (see PointerTarget), a new node under `parent` that the
// services' mouse watcher knows for as long as it lives. It uses nothing of the application
// but the services it is handed.
class Widget : public PointerTarget {
 public:
  Widget(const Services& services, const NodePath& parent, const std::string& name,
         const osg::Vec4& frame);
  ~Widget() override;

 protected:
  // An event or task name no other widget uses: "<kind>-<n>-<what>".
  static std::string unique_name(const std::string& kind, const std::string& what);

  Services services_;
};

}  // namespace engine
