#pragma once

#include <QWidget>

namespace zol {

// Shown, centred, while start-up opens the data folder and the database.
class FrmLoading : public QWidget {
    Q_OBJECT
public:
    explicit FrmLoading(QWidget* parent = nullptr);
};

} // namespace zol
