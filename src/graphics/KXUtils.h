// The library's free helpers, whole: the system helpers (versions, optional
// system functions, rectangles, work areas, dates, JPEG pictures, strings in
// streams) and the painting helpers (text and glyph layout, the parent's
// background, glow and shadow text, skin images and regions cut by nine-part
// and three-part geometry, arrows, marks and caption-button glyphs, and the
// skin renderer that paints the elements' looks).
// Including this header gives all of them; each topic header may be included
// alone.
#pragma once

#include "system/KXUtilsSystem.h"
#include "graphics/KXUtilsGlyphs.h"
#include "graphics/KXUtilsImages.h"
#include "graphics/KXUtilsPaint.h"
#include "graphics/SkinRenderer.h"
