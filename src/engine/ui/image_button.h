#pragma once

#include <osg/Texture2D>
#include <string>

#include "engine/ui/push_button.h"

namespace engine {

// A clickable picture: its face is a -1..1 card with the image, alpha-blended, in every state;
// the card is its clickable area. Held down with the left button, the face is drawn at 98 %
// of its size about its centre; pressed and released over it, it calls its command. It makes
// no sound of its own.
class ImageButton : public PushButton {
 public:
  ImageButton(const Services& services, const NodePath& parent, const std::string& name,
              osg::Texture2D* face, double scale_x, double scale_z, double x, double z);

  // Replaces the face in every state.
  void set_face(osg::Texture2D* face) const;
  osg::Texture2D* face() const { return face_.get_texture(); }
  // The card that shows the face, scaled while the button is held.
  const NodePath& face_card() const { return face_; }
  // Where words drawn on the face go: held with the face, at the button's centre, in the
  // units of the button's parent (unscaled by the button's shape).
  const NodePath& caption_layer() const { return captions_; }

 private:
  NodePath face_;
  NodePath captions_;
};

}  // namespace engine
