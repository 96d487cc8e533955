#pragma once

#include <QDialog>

class TForm4 : public QDialog {
public:
    explicit TForm4(QWidget *parent = nullptr) : QDialog(parent) {}
};
