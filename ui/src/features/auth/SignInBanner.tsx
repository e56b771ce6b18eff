import { ExternalLink, X } from "lucide-react";
import { firstLine } from "@/shared/statusText";
import { Alert } from "@/kit/alert";
import { Button } from "@/kit/button";

type SignInBannerProps = {
  // Start-up has not read the session yet: the banner holds its place and offers nothing.
  checking?: boolean;
  signInBusy: boolean;
  signInError: string | null;
  onSignIn: () => void;
  onCancel: () => void;
  onDismiss: () => void;
};

export function SignInBanner({
  checking = false,
  signInBusy,
  signInError,
  onSignIn,
  onCancel,
  onDismiss,
}: SignInBannerProps) {
  if (checking) {
    return (
      <Alert className="signin-banner" role="region" aria-label="Discord sign-in">
        <div className="signin-banner-row min-h-7">
          <p className="signin-banner-text">
            <strong>Checking your Discord sign-in…</strong>
          </p>
        </div>
      </Alert>
    );
  }
  return (
    <Alert className="signin-banner" role="region" aria-label="Sign in to unlock guild tools">
      <div className="signin-banner-row">
        <p className="signin-banner-text">
          {signInBusy ? (
            <>
              <strong>Waiting for Discord…</strong> Complete sign-in in your browser, or cancel safely and keep using
              the app.
            </>
          ) : (
            <>
              <strong>You're browsing as a pug.</strong> Sign in with Discord to unlock guild-only tools like Recruit
              Scout and member configs.
            </>
          )}
        </p>
        <div className="flex shrink-0 items-center gap-1.5">
          {signInBusy ? (
            <Button size="sm" variant="outline" onClick={onCancel}>
              <X />
              Cancel
            </Button>
          ) : (
            <Button size="sm" onClick={onSignIn}>
              <ExternalLink />
              Sign in
            </Button>
          )}
          <Button size="icon-sm" variant="ghost" aria-label="Dismiss sign-in banner" onClick={onDismiss}>
            <X />
          </Button>
        </div>
      </div>
      {signInError && !signInBusy && <div className="signin-banner-error">{firstLine(signInError)}</div>}
    </Alert>
  );
}
