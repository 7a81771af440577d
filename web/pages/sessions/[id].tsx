import { PageFrame } from '../../src/components/PageFrame';

export default function Page() {
  return <PageFrame route="/sessions/[id]" />;
}
