// The class library's exception classes. Thrown by value, caught by reference.
#pragma once

#include <exception>
#include <string>

namespace kx {

// Carries an error message through a hierarchy whose shape decides which handler catches what. The
// message is held by value and what() points into it, so that pointer holds good only while the
// object lives and SetMessage has not replaced the text. The classes below add no data and differ
// only in type and base, so catching a base also catches what derives from it.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    void SetMessage(std::string m) { message_ = std::move(m); }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// The inherited constructors let a derived class be built from a message alone, and they stay
// explicit. The macro leaves out the closing semicolon, which each use supplies. A base has to be
// declared above the classes that name it.
#define KX_DECLARE_EXCEPTION(Name, Base)                                                                     \
    class Name : public Base {                                                                               \
    public:                                                                                                  \
        using Base::Base;                                                                                    \
    }

KX_DECLARE_EXCEPTION(EAbort, Exception);
KX_DECLARE_EXCEPTION(EConvertError, Exception);
KX_DECLARE_EXCEPTION(EInvalidCast, Exception);
KX_DECLARE_EXCEPTION(EInvalidOperation, Exception);
KX_DECLARE_EXCEPTION(EOutOfMemory, Exception);
// A handler for EOutOfMemory also receives this one.
KX_DECLARE_EXCEPTION(EOutOfResources, EOutOfMemory);
KX_DECLARE_EXCEPTION(EListError, Exception);
KX_DECLARE_EXCEPTION(EStringListError, Exception);
KX_DECLARE_EXCEPTION(EInvalidArgument, Exception);
KX_DECLARE_EXCEPTION(EMathError, Exception);
KX_DECLARE_EXCEPTION(EInvalidOp, EMathError);
KX_DECLARE_EXCEPTION(EOSError, Exception);
KX_DECLARE_EXCEPTION(EComponentError, Exception);
KX_DECLARE_EXCEPTION(EStreamError, Exception);
KX_DECLARE_EXCEPTION(EFileStreamError, EStreamError);
KX_DECLARE_EXCEPTION(EFOpenError, EFileStreamError);
KX_DECLARE_EXCEPTION(EFCreateError, EFileStreamError);
KX_DECLARE_EXCEPTION(EFilerError, EStreamError);
KX_DECLARE_EXCEPTION(EReadError, EFilerError);
KX_DECLARE_EXCEPTION(EWriteError, EFilerError);
KX_DECLARE_EXCEPTION(EClassNotFound, EFilerError);
KX_DECLARE_EXCEPTION(EPropertyError, Exception);
KX_DECLARE_EXCEPTION(EInvalidGraphic, Exception);
KX_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception);
KX_DECLARE_EXCEPTION(EResNotFound, Exception);
KX_DECLARE_EXCEPTION(EMenuError, Exception);

} // namespace kx
