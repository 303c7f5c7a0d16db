import QtQuick
import Lurra.SignIn

// The window's content while nobody is signed in.
SignInView {
    model: SignInSession.model
}
