#pragma once

#include "config/config_context.h"

#include <memory>

namespace zol {

class Database;

// The configuration's context and the store database, which start-up opens.
struct DbContext : ConfigContext {
    DbContext(Dialogs& dialogs, UserSettings userSettings);
    ~DbContext() override;

    std::unique_ptr<Database> database;
    bool headOffice = false;   // the company record's store type is "H"
};

} // namespace zol
