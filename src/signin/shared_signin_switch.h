#pragma once

// The shared sign-in switch TOVIK_SHARED_SIGNIN, read anew at every call: off only when
// its value is exactly "0" after trimming Unicode white space. Any thread.
bool shared_signin_enabled();
