#pragma once

#include <QDialog>

class TForm5 : public QDialog {
public:
    explicit TForm5(QWidget *parent = nullptr) : QDialog(parent) {}
};
