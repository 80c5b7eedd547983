/*
 * Both sizes come from TextLayout with wrap width 0, so only '\n' starts new lines.
 */
#include "engine/ui/text_label.h"

#include "engine/ui/text_layout.h"

namespace engine {

float TextLabel::preferredWidth() const { return TextLayout::Measure(text, fontSize, 0, font).x; }
float TextLabel::preferredHeight() const { return TextLayout::Measure(text, fontSize, 0, font).y; }

}  // namespace engine
