#pragma once

// Placeholder: the record database layer is being written.
namespace zol {
class Database {
public:
};
} // namespace zol
