import { ExternalLink, Lock, RefreshCw, X } from "lucide-react";
import { isSignedIn, TIER_LABELS, tierLabel } from "@/shared/access";
import { AsyncActionButton } from "@/kit/async-action-button";
import { Button } from "@/kit/button";
import { Card } from "@/kit/card";
import type { AuthViewer } from "@/native/records";
import type { ViewerTier } from "@/native/types";
import { SignInErrorDetails } from "@/features/auth/SignInErrorDetails";

export type SignInControls = {
  signInBusy: boolean;
  signInError: string | null;
  onSignIn: () => Promise<void> | void;
  onCancelSignIn: () => void;
  onRefreshRoles: () => Promise<void> | void;
};

type AccessGateProps = SignInControls & {
  // Null until start-up has read who the viewer is: the card then says what the feature is and
  // claims nothing of the viewer's access.
  viewer: AuthViewer | null;
  featureLabel: string;
  requiredTier: ViewerTier;
  pitch: string;
  bullets: string[];
  headline?: string;
  subText?: string;
  badge?: string;
};

export function AccessGate(props: AccessGateProps) {
  const { viewer, featureLabel, requiredTier, pitch, bullets, badge, signInBusy, signInError } = props;
  const label = TIER_LABELS[requiredTier];
  const signedIn = viewer !== null && isSignedIn(viewer);
  const headline =
    viewer === null
      ? "Checking access…"
      : (props.headline ?? (signedIn ? `${label}+ role required.` : `Sign in for ${label}+ access.`));
  const subText =
    viewer === null
      ? null
      : (props.subText ??
        (signedIn
          ? `You're signed in as ${tierLabel(viewer.tier)}. Ask an officer in Discord about the ${label} role, then refresh.`
          : signInBusy
            ? "Complete sign-in in your browser, or click Cancel to abort."
            : "Sign in with Discord and we'll resolve your guild roles automatically."));

  // Signed out, one button turns from sign-in into its cancel and back, so it keeps the focus.
  const action =
    viewer === null ? null : signedIn ? (
      <AsyncActionButton icon={<RefreshCw />} label="Refresh roles" action={props.onRefreshRoles} />
    ) : signInBusy ? (
      <Button size="lg" variant="outline" onClick={props.onCancelSignIn}>
        <X />
        Cancel sign-in
      </Button>
    ) : (
      <Button size="lg" onClick={() => void props.onSignIn()}>
        <ExternalLink />
        Sign in with Discord
      </Button>
    );

  return (
    <div className="locked-teaser-block fade-up">
      <Card className="locked-teaser">
        {viewer !== null && (
          <div className="locked-teaser-mark">
            <Lock className="size-4" />
          </div>
        )}
        <div className="locked-teaser-eyebrow eyebrow">
          <span>{featureLabel}</span>
          {badge && <span className="locked-teaser-badge">{badge}</span>}
        </div>
        <h1 className="locked-teaser-headline">{headline}</h1>
        <p className="lede">{pitch}</p>
        <ul className="locked-teaser-bullets">
          {bullets.map((bullet) => (
            <li key={bullet}>{bullet}</li>
          ))}
        </ul>
        {subText !== null && <p className="locked-teaser-sub">{subText}</p>}
        {action && <div className="flex justify-center">{action}</div>}
        {signInError && (
          <div className="mt-4 text-left">
            <SignInErrorDetails error={signInError} />
          </div>
        )}
      </Card>
    </div>
  );
}
