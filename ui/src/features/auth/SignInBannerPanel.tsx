import { useReadViewer } from "@/shared/useFrame";
import { SignInBanner } from "@/features/auth/SignInBanner";
import { useSignIn } from "@/features/auth/useSignIn";
import { useSignInBannerDismissal } from "@/features/auth/useSignInBannerDismissal";

// The sign-in banner while start-up reads the session and while the viewer is signed out, until
// the player dismisses it.
export function SignInBannerPanel() {
  const readViewer = useReadViewer();
  const { signInBusy, signInError, signIn, cancelSignIn } = useSignIn();
  const { signInBannerDismissed, dismissSignInBanner } = useSignInBannerDismissal();
  if (signInBannerDismissed || (readViewer !== null && readViewer.state !== "signed-out")) return null;
  return (
    <SignInBanner
      checking={readViewer === null}
      signInBusy={signInBusy}
      signInError={signInError}
      onSignIn={() => void signIn()}
      onCancel={cancelSignIn}
      onDismiss={dismissSignInBanner}
    />
  );
}
