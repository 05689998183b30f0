// The answer of the content server's proxy test script, as the proxy test reads it.
#include "FuzzSupport.h"
#include "ListReplies.h"

#include "products/ProxyTest.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::coreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::BodyReply reply(QByteArray(reinterpret_cast<const char *>(data), int(size)));
    volatile bool passed = ProxyTest::answerPasses(&reply);
    (void)passed;
    return 0;
}
