// The operating system's own proxy configuration: switch the whole program to it, and list
// what it currently yields (to the trace, which is switched off).
#pragma once

class CQGL_TPX_Proxy
{
public:
    static void SetSystemProxy();
    static void ListProxies();
};
