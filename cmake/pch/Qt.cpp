// The precompiled header of the libraries and programs is made from this file.
