// The text form of form files ("object Form1: TForm1 ... end"), converted
// to and from the binary format so both share one reader and writer.
#pragma once

#include "platform/classes/Filer.h"

namespace kx {

// Damaged text: the message names the line. Derived from EReadError so that
// one handler covers damaged forms in either form.
KX_DECLARE_EXCEPTION(EParserError, EReadError);

// Converts one binary form (starting with its signature) at Input's
// position into text, UTF-8, two spaces per nesting level.
void ObjectBinaryToText(TStream& Input, TStream& Output);
// Converts one text form into a binary form with signature.
void ObjectTextToBinary(TStream& Input, TStream& Output);

// Whole components as text.
String ComponentToText(TComponent* Instance);
// Reads Text into Instance, or into a new root made from the class
// registry when Instance is null (see TReader::ReadRootComponent).
TComponent* TextToComponent(const String& Text, TComponent* Instance = nullptr);

} // namespace kx
