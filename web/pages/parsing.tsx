import { PageFrame } from '../src/components/PageFrame';
import { useSessionMarker } from '../src/features/auth/lib/useSessionMarker';

export default function ParsingPage() {
  const marker = useSessionMarker();
  return (
    <div data-session={marker}>
      <PageFrame route="/parsing" />
    </div>
  );
}
