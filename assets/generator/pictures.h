// The pictures other than the cards: suit and joker icons, the application icon, badges of
// level and title, the password eye, the sign-in button and the built-in avatars. Each is drawn
// at twice or more the size the screens show it.
#pragma once

#include <assets/generator/shapes.h>

#include <QImage>

#include <vector>

namespace assetgen {

// 256 x 256 icons of the calling buttons and status boxes.
QImage suit_icon(Suit suit);
QImage joker_icon(bool big);
// A small fully transparent picture, shown where no icon applies.
QImage empty_picture();

// 512 x 512 window icon: the four sevens, the trump rank, fanned on green felt.
QImage app_icon();
// The icon drawn with its cards opened by `spread` (0 closed to 1 fully fanned), for the splash.
QImage app_logo(double spread, double glow);

QImage level_star();
// Belt `number` (1 = the first title); later belts are darker, then black with gold stripes.
QImage title_belt(int number);
// Where `count` stripes start along a belt's tail, from 0 at the knot to 1 at its end; each is
// BELT_STRIPE_WIDTH long and all lie inside the tail.
inline constexpr double BELT_STRIPE_WIDTH = 0.06;
std::vector<double> belt_tail_stripes(int count);

// 128 x 128 eye icons of the password field.
QImage eye_icon(bool open);
// 360 x 200 sign-in button (the sign-in popup stretches it to about 1.7 : 1) with a drawn "G"
// mark; `chinese` picks the caption's language.
QImage sign_in_button(bool chinese);

// 256 x 256 avatar `number` (1 to 48): twelve friendly animals, each in four colourings.
QImage avatar(int number);

}  // namespace assetgen
