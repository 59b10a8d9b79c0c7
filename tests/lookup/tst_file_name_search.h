#pragma once

#include <QObject>

class TestFileNameSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findsTheTextOfTheFirstNameElement_data();
    void findsTheTextOfTheFirstNameElement();
    void agreesWithTheNamePattern();
    void handlesPagesTooBigForThePattern_data();
    void handlesPagesTooBigForThePattern();
};
