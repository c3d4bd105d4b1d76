#include "console/console_commands.h"
#include "console/json_output.h"

namespace geomira::console {

void RegisterDocumentCommands(Console& console) {
  auto queue = [](Answer answer) {
    return [answer](Console& c, const Arguments&) { c.frontend().answers.push_back(answer); };
  };
  console.Register("yes", 0, 0, "yes", queue(Answer::Yes));
  console.Register("no", 0, 0, "no", queue(Answer::No));
  console.Register("cancel", 0, 0, "cancel", queue(Answer::Cancel));

  console.Register("json", 0, 0, "json",
                   [](Console& c, const Arguments&) { c.out() << JsonLine(WorkspaceJson(c.ws())) << '\n'; });
}

}  // namespace geomira::console
