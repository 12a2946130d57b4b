// The pictures the gallery shows, drawn at run time into a folder of its own: the eye icons of
// the password field, two avatars and a photo for the picker.
#pragma once

#include <QString>

namespace gallery {

// Writes images/eye_open.png, images/eye_closed.png, avatar_47.png, avatar_22.png and
// cat.png into `folder`.
void write_sample_images(const QString& folder);

}  // namespace gallery
