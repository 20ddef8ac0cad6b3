// creaquiz: a personality questionnaire. Runs in the folder that holds config\, database\ and
// intf_gfx\.
#include "app/form.h"
#include "app/platform.h"
#include "widgets/errors.h"

namespace {

// A picture that exists but cannot be decoded is reported to the user; the quiz goes on.
void showFrameworkError(const char* message) {
    platform::showMessageBox(message, "creaquiz");
}

}  // namespace

int main() {
    setFrameworkErrorHandler(showFrameworkError);
    int status = 0;
    {
        TForm1 form;
        if (!form.created) return 1;
        Form1 = &form;
        platform::showMaximized();
        platform::runMessageLoop();
        // A scene that could not be built was reported in a message box; say so to the caller
        // as well.
        if (sceneFailed) status = 1;
        Form1 = nullptr;
    }
    setFrameworkErrorHandler(nullptr);
    return status;
}
