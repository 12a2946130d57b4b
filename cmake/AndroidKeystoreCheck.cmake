# An Android build needs the binding to the platform's key store. Until it is written, the only
# key store is the stand-in, which keeps the raw token key in a file beside the tokens: good for
# tests and for running the Android paths on a desktop, never for a phone. So a configure for an
# Android target stops here. Included by platform/secure; also runs alone with `cmake -P`.
if(ANDROID OR CMAKE_SYSTEM_NAME STREQUAL "Android")
  message(FATAL_ERROR
    "Building for Android needs the Android key store binding, which is not written yet: "
    "platform/secure has only the stand-in (keystore_standin.cpp), which keeps the raw token key "
    "in a file and must not ship as the key store. Write a keystore_android.cpp that implements "
    "platform::Keystore over the platform's AndroidKeyStore (KeyStore, KeyGenerator, Cipher "
    "AES/GCM/NoPadding through JNI) and build it instead of the stand-in on Android.")
endif()
