#include "tst_failure_texts.h"
#include "tst_file_name_search.h"
#include "tst_getname.h"
#include "tst_lookup_over_http.h"
#include "tst_page_decoding.h"

#include <QCoreApplication>
#include <QTest>

namespace {

template<typename Test> int run(int argc, char **argv) {
    Test test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace

int main(int argc, char **argv) {
    // The name search is checked against the pattern run by the interpreter,
    // which Qt picks once, at the first pattern: so this comes first.
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
    QCoreApplication app(argc, argv);
    return run<TestPageDecoding>(argc, argv) + run<TestFileNameSearch>(argc, argv) +
           run<TestGetname>(argc, argv) + run<TestLookupOverHttp>(argc, argv) +
           run<TestFailureTexts>(argc, argv);
}
