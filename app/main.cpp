// creaquiz: a personality questionnaire. Reads config\, database\, intf_gfx\ and pics\ in the
// folder it runs in (see app/command_line.h for how that folder is found).
#include <cstdio>

#include "app/command_line.h"
#include "app/form.h"
#include "app/platform.h"
#include "app/process.h"
#include "base/paths.h"
#include "widgets/errors.h"

namespace {

// A picture that exists but cannot be decoded is reported to the user; the quiz goes on.
void showFrameworkError(const char* message) {
    platform::showMessageBox(message, "creaquiz");
}

}  // namespace

int main(int argc, char** argv) {
    prepareProgramStart(argc, argv);
    platform::prepareProcess();
    const CommandLine commandLine = parseCommandLine(argc, argv);
    switch (commandLine.action) {
        case CommandLine::Action::Help:
            std::fputs(usageText().c_str(), stdout);
            return 0;
        case CommandLine::Action::Version:
            std::fputs(versionText().c_str(), stdout);
            return 0;
        case CommandLine::Action::Usage:
            std::fprintf(stderr, "creaquiz: %s\n%s", commandLine.error.c_str(),
                         usageText().c_str());
            return 2;
        case CommandLine::Action::Run:
            break;
    }
    if (!enterDataFolder(commandLine)) return 1;

    setFrameworkErrorHandler(showFrameworkError);
    int status = 0;
    {
        TForm1 form;
        if (!form.created) return 1;
        // A data file that cannot be read was reported in a message box while the form was
        // made: the window is never shown.
        if (!sceneFailed) {
            platform::showMaximized();
            platform::runMessageLoop();
        }
        // A scene that could not be built was reported in a message box; say so to the caller
        // as well.
        if (sceneFailed) status = 1;
    }
    setFrameworkErrorHandler(nullptr);
    return status;
}
