#pragma once

// Placeholder: the INI services are being written.
namespace zol {
class Dialogs;
class clsINI_Services {
public:
    explicit clsINI_Services(Dialogs& dialogs) : dialogs_(dialogs) {}

private:
    Dialogs& dialogs_;
};
} // namespace zol
