/*
 * Forwards each named message to the engine's queue, moving all three strings along.
 */
#include "engine/scene/Messages.h"

#include "engine/Engine.h"

namespace eng {

void SendMessageByName(std::string objectName, std::string method, std::string arg) {
  Engine::Get().PostMessage(std::move(objectName), std::move(method), std::move(arg));
}

}  // namespace eng
