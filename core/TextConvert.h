// Conversions between values and their text forms (the forms the saved progress keeps), splitting and
// logging.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "engine/base/Types.h"

std::string boolToStr(bool value);
std::string intToStr(int32_t value);
std::string floatToStr(float value);
std::string floatToStr2(float value);
std::string pointToStr(const eng::Vec2& point);
std::string sizeToStr(const eng::Size& size);
std::string rectToStr(const eng::Rect& rect);
std::string blendFuncToStr(const eng::BlendFunc& blend);

bool strToBool(const std::string& text);
int32_t strToInt(const std::string& text);
float strToFloat(const std::string& text);
// "AxB", optionally behind screen-relative prefixes ("frame:", "right:", "top:", "righttop:",
// "halfbottom:", "halftop:", "lefthalf:", "righthalf:") taken against the view's frame size.
eng::Vec2 strToPoint(const std::string& text);
// The same against a given frame size (0 x 0 when there is no view).
eng::Vec2 strToPoint(const std::string& text, const eng::Size& frame);
eng::Size strToSize(const std::string& text);
eng::Rect strToRect(const std::string& text);
eng::Color3B strToColor3B(const std::string& text);
eng::Color4B strToColor4B(const std::string& text);
eng::BlendFunc strToBlendFunc(const std::string& text);

// The generic pair over the forms above, chosen by the requested (strTo) or given (toStr) type.
template <class T>
T strTo(const std::string& text);

template <>
std::string strTo<std::string>(const std::string& text);
template <>
int32_t strTo<int32_t>(const std::string& text);
template <>
uint32_t strTo<uint32_t>(const std::string& text);
template <>
uint64_t strTo<uint64_t>(const std::string& text);
template <>
bool strTo<bool>(const std::string& text);
template <>
float strTo<float>(const std::string& text);
template <>
eng::Vec2 strTo<eng::Vec2>(const std::string& text);
template <>
eng::Size strTo<eng::Size>(const std::string& text);
template <>
eng::Rect strTo<eng::Rect>(const std::string& text);
template <>
eng::Color3B strTo<eng::Color3B>(const std::string& text);
template <>
eng::Color4B strTo<eng::Color4B>(const std::string& text);
template <>
eng::BlendFunc strTo<eng::BlendFunc>(const std::string& text);

std::string toStr(const std::string& text);
std::string toStr(std::string&& text);
// Without it a literal would pick the flag form (pointer to bool beats the conversion to a text).
std::string toStr(const char* text);
std::string toStr(int32_t value);
std::string toStr(uint32_t value);
std::string toStr(uint64_t value);
std::string toStr(bool value);
std::string toStr(float value);
std::string toStr(const eng::Vec2& value);
std::string toStr(const eng::Size& value);
std::string toStr(const eng::Rect& value);
std::string toStr(const eng::BlendFunc& value);

// Appends the pieces of text between delimiters; an empty last piece is not appended.
void split(std::list<std::string>& pieces, const std::string& text, char delimiter);
void split(std::vector<std::string>& pieces, const std::string& text, char delimiter);

// Writes the formatted line to the engine's log the first time this exact text is seen.
void log_once(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Forgets which lines log_once has written, as a new process would start.
void forgetLogOnce();
// Appends the text to "log.txt" in the working folder; skipped silently when the file cannot be opened.
void fileLog(const std::string& text);
