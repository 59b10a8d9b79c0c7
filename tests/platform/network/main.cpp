#include "../../test_main.h"
#include "tst_http_response_reader.h"
#include "tst_qt_http_client.h"

#include <QCoreApplication>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    return runTests<TestHttpResponseReader, TestQtHttpClient>(argc, argv);
}
