// vitrel-render: lists, describes and renders OFX image-effect plug-ins
// through the Vitrel host. See Arguments.h for the command line.

#include <unistd.h>

#include <exception>
#include <iostream>
#include <new>

#include "Arguments.h"
#include "Commands.h"

// Dispatches the parsed command. Only render is told whether stderr is a terminal, which Progress
// uses to choose a redrawn bar or plain lines.
int main(int argc, char** argv)
{
    using namespace vitrel::tools;
    try {
        const Arguments args = parseArguments(argc, argv);
        switch (args.command) {
        case Command::Help: std::cout << usageText(); return kExitOk;
        case Command::List: return runList(args.bundle, std::cout, std::cerr);
        case Command::Describe: return runDescribe(args.bundle, std::cout, std::cerr);
        case Command::Render: return runRender(args.bundle, args.render, std::cerr, isatty(STDERR_FILENO) == 1);
        }
    } catch (const ArgumentError& e) {
        std::cerr << "vitrel-render: " << e.what() << '\n';
        return kExitUsage;
    } catch (const std::bad_alloc&) {
        std::cerr << "vitrel-render: not enough memory for this request\n";
    } catch (const std::exception& e) {
        std::cerr << "vitrel-render: " << e.what() << '\n';
    } catch (...) {
        std::cerr << "vitrel-render: unexpected failure\n";
    }
    return kExitFailed;
}
