// The floating-point units' set-up for the evaluation rule that calc relies
// on (calc/fp_environment.h): the program's start-up, and every program that
// runs calc without it (test programs, benchmarks, fuzz targets), call
// set_evaluation_environment first; the checks read the control words back.
// The shell also runs each handler inside an EvaluationScope, because code
// that is not the program's runs on its thread and may leave the units in
// another state (input methods, hooks, overlays, DLLs that set the x87
// precision or unmask its exceptions when they load). Each function is a
// few x86-64 instructions in GCC inline assembly, and no platform header.
#pragma once

namespace kalvoro::fpu {

// Puts this thread's x87 unit into the rule's state (control word 0x037F: all
// exceptions masked, round to nearest, 64-bit precision; any pending
// exception cleared) and the SSE unit likewise (MXCSR 0x1F80: all exceptions
// masked, round to nearest, no flush-to-zero). Called once at start-up,
// before any calculation.
void set_evaluation_environment() noexcept;

// The x87 control word, the x87 status word and the MXCSR as they stand now.
unsigned short x87_control_word() noexcept;
unsigned short x87_status_word() noexcept;
unsigned int sse_control_status() noexcept;

// The x87 environment as FNSTENV stores it in 64-bit mode (28 bytes): the
// control, status and tag words and the last instruction's and operand's
// places.
struct X87Environment {
  unsigned short control;
  unsigned short unused_1;
  unsigned short status;
  unsigned short unused_2;
  unsigned short tags;
  unsigned short unused_3;
  unsigned int places[4];
};
static_assert(sizeof(X87Environment) == 28);

// For its lifetime the thread runs under the evaluation rule, whatever state
// it was in: it saves the x87 environment and the MXCSR it finds, clears any
// pending x87 exception and sets the rule (as set_evaluation_environment).
// At its end it puts back exactly what it found, but with no exception left
// pending: an x87 exception flag whose exception the found control word
// unmasks is cleared (it would fault at the next x87 instruction of whoever
// runs next). The MXCSR comes back as found, its sticky flags included (the
// SSE unit raises unmasked exceptions at once; nothing is ever pending).
// Made at a call boundary (as the handlers' dispatch is), where the x87
// register stack is empty, so the saved tag word stays true. Scopes nest;
// they belong to one thread (the program's), which this file assumes.
class EvaluationScope {
 public:
  EvaluationScope() noexcept;
  ~EvaluationScope() noexcept;
  EvaluationScope(const EvaluationScope&) = delete;
  EvaluationScope& operator=(const EvaluationScope&) = delete;

 private:
  friend class ForeignCall;
  void give_back() noexcept;  // the found state, nothing pending
  void take_over() noexcept;  // what stands now becomes the found state; the rule

  EvaluationScope* outer_;
  X87Environment x87_;
  unsigned int sse_;
  bool out_ = false;  // inside a ForeignCall
};

// A call from inside the innermost EvaluationScope to code that is not the
// program's: the system, and the hooks, subclasses and input methods it
// runs on the way (a write to an edit box notifies the window, whose
// foreign subclass may set the units). For its lifetime the thread has the
// state the scope found (as the calling convention wants it whenever other
// code is called); at its end, whatever state the foreign code left becomes
// the one the scope gives back, and the rule holds again. Outside any scope,
// and inside another ForeignCall of the same scope, it does nothing.
class ForeignCall {
 public:
  ForeignCall() noexcept;
  ~ForeignCall() noexcept;
  ForeignCall(const ForeignCall&) = delete;
  ForeignCall& operator=(const ForeignCall&) = delete;

 private:
  EvaluationScope* scope_;
};

}  // namespace kalvoro::fpu
