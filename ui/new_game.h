#pragma once

#include <QDialog>

class TForm3 : public QDialog {
public:
    explicit TForm3(QWidget *parent = nullptr) : QDialog(parent) {}
};
