#pragma once
// Stands in for an activity screen that is not built yet: it shows the
// activity's button from the selection screen, says in its name which screen
// it stands for, and the back key returns to the activity selection.

#include "shell/Screen.h"

namespace shell {

class ActivityPlaceholder : public Screen {
  public:
    explicit ActivityPlaceholder(int routingCode);
    static std::unique_ptr<engine::Scene> scene(int routingCode);
};

}  // namespace shell
