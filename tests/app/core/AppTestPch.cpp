// The precompiled header of the app model's tests is made from this file.
