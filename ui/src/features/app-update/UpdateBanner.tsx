import { Sparkles, X } from "lucide-react";
import { Alert } from "@/kit/alert";
import { Button } from "@/kit/button";

type UpdateBannerProps = { version: string; onOpen: () => void; onDismiss: () => void };

// Above every view while a newer release is offered and not dismissed for this version.
export function UpdateBanner({ version, onOpen, onDismiss }: UpdateBannerProps) {
  return (
    <Alert className="signin-banner update-banner" role="status" aria-label="Update available">
      <div className="signin-banner-row">
        <p className="signin-banner-text flex items-center gap-2">
          <Sparkles className="size-4 shrink-0" aria-hidden="true" />
          <strong>{`Quillmarrow v${version} is available.`}</strong>
        </p>
        <div className="flex shrink-0 items-center gap-1.5">
          <Button size="sm" onClick={onOpen}>
            View update
          </Button>
          <Button size="icon-sm" variant="ghost" aria-label="Dismiss update notice" onClick={onDismiss}>
            <X />
          </Button>
        </div>
      </div>
    </Alert>
  );
}
