/*
 * Builds the context on ConfigContext and defines its destructor here, where database.h makes
 * Database complete enough for the unique_ptr member to delete it.
 */
#include "db/db_context.h"

#include "db/database.h"

namespace zol {

DbContext::DbContext(Dialogs& dialogs, UserSettings userSettings) : ConfigContext(dialogs, std::move(userSettings)) {}

DbContext::~DbContext() = default;

} // namespace zol
