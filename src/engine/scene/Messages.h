#pragma once
// Messages by name: (object name, method name, one text argument), as a platform plug-in
// sends them. They are queued and delivered on the main thread in a later frame to every
// component of the named object that registered the method; anything unknown is logged and
// dropped.

#include <string>

namespace eng {

void SendMessageByName(std::string objectName, std::string method, std::string arg);

}  // namespace eng
