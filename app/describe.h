// What the screen on show says, read off the widgets that are visible: for a page to render it
// as HTML that screen readers read and press (app/platform.h's ScreenDescription).
#pragma once

#include <cstdint>

#include "app/platform.h"
#include "app/quiz_state.h"
#include "app/scene.h"

// The description of the screen the quiz state names (a question row, or a negative state).
platform::ScreenDescription describeScreen(int32_t state);

// The widget a description's button stands for; null when there is none.
wText* describedButton(int id);
