// How the toolkit reports an error that the caller cannot see in a return value, such as a
// picture that cannot be decoded. The loader still returns false; this is the user-facing
// message. The default handler prints the message and a line break to standard error; the
// program installs one that shows a message box.
#pragma once

using FrameworkErrorHandler = void (*)(const char* message);

// nullptr restores the default handler.
void setFrameworkErrorHandler(FrameworkErrorHandler handler);

// message: UTF-8.
void reportFrameworkError(const char* message);
