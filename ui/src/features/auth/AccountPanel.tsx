import { useReadViewer } from "@/shared/useFrame";
import { AccountCard } from "@/features/auth/AccountCard";
import { useSignIn, useSignInControls } from "@/features/auth/useSignIn";

// The viewer's account with its sign-in, role refresh and sign-out.
export function AccountPanel() {
  const viewer = useReadViewer();
  const { signOut } = useSignIn();
  return <AccountCard viewer={viewer} onSignOut={signOut} {...useSignInControls()} />;
}
