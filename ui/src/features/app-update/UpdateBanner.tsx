import { X } from "lucide-react";
import { Alert } from "@/kit/alert";
import { Button } from "@/kit/button";

type UpdateBannerProps = { version: string; onOpen: () => void; onDismiss: () => void };

export function UpdateBanner({ version, onOpen, onDismiss }: UpdateBannerProps) {
  return (
    <Alert className="signin-banner update-banner" role="region" aria-label="Update available">
      <div className="signin-banner-row">
        <p className="signin-banner-text">
          <strong>Quillmarrow {version} is available.</strong>
        </p>
        <div className="flex shrink-0 items-center gap-1.5">
          <Button size="sm" onClick={onOpen}>
            Review update
          </Button>
          <Button size="icon-sm" variant="ghost" aria-label="Dismiss update banner" onClick={onDismiss}>
            <X />
          </Button>
        </div>
      </div>
    </Alert>
  );
}
